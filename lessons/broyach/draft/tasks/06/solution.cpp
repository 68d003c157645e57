#include <iostream>
using namespace std;
int main()
{
    int n, x;
    cin >> n >> x;
    int max = x, min = x;            // първото число е и най-голямото, и най-малкото досега
    int position = 1;
    for (int i = 2; i <= n; i++)
    {
        cin >> x;
        if (x > max)                 // при равни запомняме първото срещане
        {
            max = x;
            position = i;
        }
        if (x < min)
            min = x;
    }
    cout << max << " " << min << " " << position << endl;
    return 0;
}
