// boltcircle: the interactive bolt-circle calculator.

#include "calc/run.h"
#include "pc/pc.h"
#include "valio/console.h"

int main() {
  return calc::run(valio::standard_console(), pc::host());
}
