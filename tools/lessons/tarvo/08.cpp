/*
 * Finds n's largest decimal digit and how often it occurs; a bigger digit resets the count to 1,
 * so 9399 gives 9 3.
 */
#include <iostream>
using namespace std;
int main()
{
    int n;
    cin >> n;
    int best = -1, count = 0;
    while (n > 0)
    {
        int d = n % 10;
        if (d > best)
        {
            best = d;
            count = 1;
        }
        else if (d == best)
            count++;
        n = n / 10;
    }
    cout << best << " " << count << endl;
    return 0;
}
