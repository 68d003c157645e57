/*
 * Prints n's smallest divisor above 1, trying d while d*d ≤ n; finding none prints просто.
 */
#include <iostream>
using namespace std;
int main()
{
    long long n;
    cin >> n;
    long long d = 2;
    while (d * d <= n && n % d != 0)
        d++;
    if (d * d > n)
        cout << "просто" << endl;
    else
        cout << d << endl;
    return 0;
}
