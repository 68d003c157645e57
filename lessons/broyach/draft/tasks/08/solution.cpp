#include <iostream>
using namespace std;
int main()
{
    int n;
    cin >> n;
    long long a = 1, b = 1;          // два съседни члена на редицата
    for (int i = 1; i <= n; i++)
    {
        cout << a << " ";
        long long c = a + b;         // членът след b
        a = b;
        b = c;
    }
    cout << endl;
    return 0;
}
