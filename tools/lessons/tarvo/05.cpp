/*
 * Prints the sum and product of n's decimal digits: 234 gives 9 and 24.
 */
#include <iostream>
using namespace std;
int main()
{
    int n;
    cin >> n;
    int sum = 0;
    long long product = 1;
    while (n > 0)
    {
        sum = sum + n % 10;
        product = product * (n % 10);
        n = n / 10;
    }
    cout << sum << " " << product << endl;
    return 0;
}
