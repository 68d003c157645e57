/*
 * Prints a to the power n by repeated multiplication; for n of 0 or less the loop does not run and
 * 1 is printed.
 */
#include <iostream>
using namespace std;
int main()
{
    int a, n;
    cin >> a >> n;
    long long p = 1;                 // a на степен 0
    for (int i = 1; i <= n; i++)
    {
        p = p * a;
    }
    cout << p << endl;
    return 0;
}
