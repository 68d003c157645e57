/*
 * Reduces a/b by their greatest common divisor from Euclid's algorithm: 6 8 prints 3/4.
 */
#include <iostream>
using namespace std;
int main()
{
    int a, b;
    cin >> a >> b;
    int x = a, y = b;
    while (y != 0)
    {
        int r = x % y;
        x = y;
        y = r;
    }
    cout << a / x << "/" << b / x << endl;
    return 0;
}
