/*
 * Prints 1 to 10 twice, then the odd numbers 1 to 9, each loop in its own scope.
 */
#include <iostream>
using namespace std;
int main()
{
    { int i = 1; while (i <= 10) { cout << i << " "; i++; } }
    { int i = 1; while (i <= 10) { cout << i << " "; i++; } }
    { int i = 1; while (i < 10) { cout << i << " "; i = i + 2; } }
    cout << endl;
    return 0;
}
