#include <iostream>
using namespace std;
int main()
{
    int n;
    cin >> n;
    long long sum = 0;               // при n = 100000 сумата надхвърля най-голямото int
    for (int i = 1; i <= n; i++)
    {
        sum = sum + i;
    }
    cout << sum << endl;
    return 0;
}
