/*
 * Lists each Pythagorean triple a < b < c with c at most n, one per line, then their count.
 */
#include <iostream>
using namespace std;
int main()
{
    int n;
    cin >> n;
    int count = 0;
    for (int a = 1; a <= n; a++)
    {
        // Starting b above a and c above b prints each triple once, legs ascending: for n = 5,
        // only "3 4 5".
        for (int b = a + 1; b <= n; b++)
        {
            for (int c = b + 1; c <= n; c++)
            {
                if (a * a + b * b == c * c)
                {
                    cout << a << " " << b << " " << c << endl;
                    count++;
                }
            }
        }
    }
    cout << count << endl;
    return 0;
}
