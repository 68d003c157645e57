/*
 * Prints every divisor of n in ascending order, then how many there are; for n = 6, "1 2 3 6" and
 * 4.
 */
#include <iostream>
using namespace std;
int main()
{
    int n;
    cin >> n;
    int count = 0;
    for (int d = 1; d <= n; d++)
    {
        if (n % d == 0)
        {
            cout << d << " ";
            count++;
        }
    }
    cout << endl << count << endl;
    return 0;
}
