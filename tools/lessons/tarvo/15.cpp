/*
 * Prints the Collatz sequence from n to 1, then its steps and largest term: 6 gives 8 steps,
 * largest 16.
 */
#include <iostream>
using namespace std;
int main()
{
    long long n;
    cin >> n;
    long long biggest = n;
    int steps = 0;
    cout << n;
    while (n != 1)
    {
        if (n % 2 == 0)
            n = n / 2;
        else
            n = 3 * n + 1;
        steps++;
        if (n > biggest)
            biggest = n;
        cout << " " << n;
    }
    cout << ", стъпки: " << steps << ", най-голям член: " << biggest << endl;
    return 0;
}
