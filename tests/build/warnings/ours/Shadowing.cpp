// Sums doubled steps through a loop-local that hides the parameter: 3 gives 6.
int shadowing (int value);

int shadowing (int value)
{
    int sum = 0;
    for (int step = 0; step < value; ++step)
    {
        const int value = step * 2;
        sum += value;
    }
    return sum;
}
