/*
 * Writes n in base k as decimal digits: n=6, k=2 builds 0·1+1·10+1·100, printing 110.
 */
#include <iostream>
using namespace std;
int main()
{
    int n, k;
    cin >> n >> k;
    long long record = 0, p = 1;
    while (n > 0)
    {
        record = record + (n % k) * p;
        p = p * 10;
        n = n / k;
    }
    cout << record << endl;
    return 0;
}
