/*
 * Reads integers up to a terminating 0 and prints their sum, count and two-decimal average, or a
 * message when none came.
 */
#include <iostream>
#include <iomanip>
using namespace std;
int main()
{
    int x, sum = 0, count = 0;
    cin >> x;
    while (x != 0)
    {
        sum = sum + x;
        count = count + 1;
        cin >> x;
    }
    if (count == 0)
        cout << "Няма въведени числа." << endl;
    else
        cout << "Сума: " << sum << ", Брой: " << count << ", Средно: " << fixed << setprecision(2)
             << (double)sum / count << endl;
    return 0;
}
