/* A Python interpreter of the target architecture, for the package gate: the target's libpython
 * (Debian multiarch) runs the code given as its argument under qemu-user, where the interpreter
 * program of that architecture cannot be installed beside the machine's own. */
#include <Python.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: python-import CODE\n");
    return 2;
  }
  Py_Initialize();
  int status = PyRun_SimpleString(argv[1]) == 0 ? 0 : 1;
  if (Py_FinalizeEx() < 0) status = 1;
  return status;
}
