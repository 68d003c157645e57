/*
 * Prints the numbers from a to b that equal the sum of the cubes of their digits, or "няма" when
 * there are none.
 */
#include <iostream>
using namespace std;
int main()
{
    int a, b;
    cin >> a >> b;
    int count = 0;
    for (int n = a; n <= b; n++)
    {
        // The split takes three digits: 153 gives 1, 5 and 3, and 1 + 125 + 27 = 153.
        int x = n / 100;             // стотици
        int y = n / 10 % 10;         // десетици
        int z = n % 10;              // единици
        if (x * x * x + y * y * y + z * z * z == n)
        {
            cout << n << " ";
            count++;
        }
    }
    if (count == 0)
        cout << "няма";
    cout << endl;
    return 0;
}
