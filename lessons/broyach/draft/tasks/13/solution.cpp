#include <iostream>
using namespace std;
int main()
{
    int a, b;
    cin >> a >> b;
    int count = 0;
    for (int n = a; n <= b; n++)
    {
        bool prime = n > 1;                  // 1 не е просто число
        for (int d = 2; d * d <= n; d++)
        {
            if (n % d == 0)
            {
                prime = false;               // намерен е делител – n не е просто
                break;
            }
        }
        if (prime)
        {
            cout << n << " ";
            count++;
        }
    }
    cout << endl << count << endl;
    return 0;
}
