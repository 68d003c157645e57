#include <iostream>
using namespace std;
int main()
{
    int a, b, k;
    cin >> a >> b >> k;
    int first = (a + k - 1) / k * k;   // най-малкото кратно на k, което не е по-малко от a
    int count = 0;
    for (int i = first; i <= b; i += k)
    {
        cout << i << " ";
        count++;
    }
    cout << endl << count << endl;
    return 0;
}
