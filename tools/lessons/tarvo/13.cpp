/*
 * Subtracts b while a exceeds it, counting the steps: prints 2 6.
 */
#include <iostream>
using namespace std;
int main()
{
    int a = 20, b = 3, k = 0;
    while (a > b) { a = a - b; k = k + 1; }
    cout << a << " " << k;
    return 0;
}
