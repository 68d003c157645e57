/*
 * Finds the least n with 1+2+…+n above s: s=10 prints 5 15.
 */
#include <iostream>
using namespace std;
int main()
{
    int s;
    cin >> s;
    int n = 0, sum = 0;
    while (sum <= s)
    {
        n++;
        sum = sum + n;
    }
    cout << n << " " << sum << endl;
    return 0;
}
