/*
 * Says whether n's decimal digits form a palindrome by rebuilding n reversed: 123 becomes 321.
 */
#include <iostream>
using namespace std;
int main()
{
    long long n;
    cin >> n;
    long long copy = n, rev = 0;
    while (copy > 0)
    {
        rev = rev * 10 + copy % 10;
        copy = copy / 10;
    }
    cout << (rev == n ? "да" : "не") << endl;
    return 0;
}
