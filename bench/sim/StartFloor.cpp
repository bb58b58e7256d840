// The floor for kolvarin-sim's start: a command-line program that links Qt Core only,
// makes its application object and writes one line.
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    std::puts("Qt Core");
    return 0;
}
