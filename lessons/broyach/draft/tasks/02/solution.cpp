/*
 * Reads k and prints its multiplication table, from k x 1 to k x 10.
 */
#include <iostream>
using namespace std;
int main()
{
    int k;
    cin >> k;
    for (int i = 1; i <= 10; i++)
    {
        cout << k << " x " << i << " = " << k * i << endl;
    }
    return 0;
}
