/*
 * Reads a count from 1 to 30, then that many grades from 2 to 6, asking again for each value out
 * of range, and prints their average to two decimals.
 */
#include <iostream>
#include <iomanip>
using namespace std;
int main()
{
    int n;
    cin >> n;
    while (n < 1 || n > 30)
    {
        cout << "Невалидна оценка, опитайте отново." << endl;
        cin >> n;
    }
    int sum = 0, i = 0;
    while (i < n)
    {
        int grade;
        cin >> grade;
        while (grade < 2 || grade > 6)
        {
            cout << "Невалидна оценка, опитайте отново." << endl;
            cin >> grade;
        }
        sum = sum + grade;
        i++;
    }
    cout << fixed << setprecision(2) << (double)sum / n << endl;
    return 0;
}
