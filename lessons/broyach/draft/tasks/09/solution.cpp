#include <iostream>
using namespace std;
int main()
{
    int n;
    cin >> n;
    for (int i = 1; i <= n; i++)         // ред i
    {
        for (int j = 1; j <= i; j++)     // i звездички на ред i
        {
            cout << "*";
        }
        cout << endl;
    }
    return 0;
}
