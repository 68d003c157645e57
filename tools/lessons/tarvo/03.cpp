/*
 * Counts a positive integer's binary digits and its ones: 6 (110) gives 3, 2.
 */
#include <iostream>
using namespace std;
int main()
{
    int n;
    cin >> n;
    int digits = 0, ones = 0;
    while (n > 0)
    {
        digits++;
        ones = ones + n % 2;
        n = n / 2;
    }
    cout << digits << endl << ones << endl;
    return 0;
}
