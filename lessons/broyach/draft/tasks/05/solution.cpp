/*
 * Reads n temperatures, then prints their mean to one decimal place and the number of days below
 * zero.
 */
#include <iostream>
#include <iomanip>
using namespace std;
int main()
{
    int n;
    cin >> n;
    int sum = 0;                     // сумата на температурите
    int frost = 0;                   // брой на дните под нулата
    for (int i = 1; i <= n; i++)
    {
        int t;
        cin >> t;
        sum = sum + t;
        if (t < 0)
            frost++;
    }
    // The cast makes the division real: a sum of 3 over 2 days gives 1.5, not 1.
    cout << fixed << setprecision(1) << (double)sum / n << endl;
    cout << frost << endl;
    return 0;
}
