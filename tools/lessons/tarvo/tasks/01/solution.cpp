#include <iostream>
#include <iomanip>
using namespace std;
int main()
{
    int x;                 // поредното въведено число
    int sum = 0;           // натрупаната сума
    int count = 0;         // брой на въведените числа без нулата
    cout << "Въведете цели числа, 0 за край: ";
    cin >> x;
    while (x != 0)         // условието се проверява преди всяко повторение
    {
        sum = sum + x;
        count = count + 1;
        cin >> x;          // следващото число променя условието
    }
    if (count == 0)
        cout << "Няма въведени числа." << endl;
    else
    {
        cout << "Сума: " << sum << ", Брой: " << count;
        cout << ", Средно: " << fixed << setprecision(2)
             << (double)sum / count << endl;
    }
    return 0;
}
