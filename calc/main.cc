// boltcircle: the interactive bolt-circle calculator.

#include "calc/run.h"
#include "pc/pc.h"
#include "valio/console.h"

int main() {
  pc::prepare_standard_streams();
  return calc::run(valio::standard_console(), pc::host());
}
