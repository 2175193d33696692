// Program entry of the window program; it reads no command line.
#include "app/application.h"
#include "platform/process_end.h"

int main(int argc, char **argv)
{
    int code = 0;
    {
        app::Application application(argc, argv);
        code = app::runProgram(application);
    }
    platform::endProcess(code);
}
