// CorvaneShow: the demonstration program.
#include "demo/untDemo.h"
#include "vcl/forms/Forms.h"

int main() {
    vcl::Application->Initialize();
    // The first form created becomes the main form, whose closing ends Run.
    vcl::Application->CreateForm(untDemo::Form1);
    vcl::Application->Run();
    return 0;
}
