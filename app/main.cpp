// Program entry of the window program; it reads no command line.
#include "app/application.h"

int main(int argc, char **argv)
{
    app::Application application(argc, argv);
    return app::runProgram(application);
}
