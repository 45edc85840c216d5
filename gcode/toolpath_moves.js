// Runs a G-code program through the npm package gcode-toolpath, the parser of
// the kind hobby senders use, and prints every straight move it finds, one a
// line, in the program's own units with four decimals:
//   G0 0.0000 0.0000 0.0000 0.0000 0.0000 10.0000   (motion, from x y z, to x y z)
//   G1 1.3097 0.9567 2.0000 1.3097 0.9567 -5.0000
// and "arc" for an arc, which a drilling program must not hold.
//   node toolpath_moves.js NODE_MODULES PROGRAM
'use strict';

const fs = require('fs');
const path = require('path');

const [modules, program] = process.argv.slice(2);
const Toolpath = require(path.join(modules, 'gcode-toolpath'));

const lines = [];
// gcode-toolpath gives positions in millimetres; a G20 program's are inches.
const shown = (modal, v) => {
  const scale = modal.units === 'G20' ? 25.4 : 1;
  return [v.x, v.y, v.z].map((c) => (c / scale).toFixed(4)).join(' ');
};
const toolpath = new Toolpath({
  addLine: (modal, v1, v2) => {
    lines.push(`${modal.motion} ${shown(modal, v1)} ${shown(modal, v2)}`);
  },
  addArcCurve: () => {
    lines.push('arc');
  },
});
toolpath.loadFromStringSync(fs.readFileSync(program, 'utf8'));
process.stdout.write(lines.map((line) => line + '\n').join(''));
