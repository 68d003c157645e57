#include <iostream>
using namespace std;
int main()
{
    int n;
    cin >> n;
    long long f = 1;                 // 0! = 1 и 1! = 1: тогава цикълът не се изпълнява
    for (int i = 2; i <= n; i++)
    {
        f = f * i;
    }
    cout << f << endl;
    return 0;
}
