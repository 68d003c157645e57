/*
 * Approximates pi by adding n terms of the alternating series 1 - 1/3 + 1/5 - ... and multiplying
 * the sum by four.
 */
#include <iostream>
#include <iomanip>
using namespace std;
int main()
{
    int n;
    cin >> n;
    double sum = 0;
    double sign = 1;                 // знакът на поредния член: +1 или -1
    for (int i = 0; i < n; i++)
    {
        // The denominators run 1, 3, 5; for i = 1 the term is -1/3.
        sum = sum + sign / (2 * i + 1);
        sign = -sign;
    }
    cout << fixed << setprecision(6) << 4 * sum << endl;
    return 0;
}
