// Least common denominator of three fractions: the least common multiple of the denominators.
#include <iostream>
using namespace std;
int main()
{
    long long a, b, c;
    cin >> a >> b >> c;
    long long m = a;                 // the multiples of a are tried in turn
    while (m % b != 0 || m % c != 0)
        m = m + a;
    cout << m << endl;
    return 0;
}
