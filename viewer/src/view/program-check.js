// A hidden self-check of the program the page carries: once the page has
// loaded, it runs the program with --version through the WASI host and
// writes what it printed on the root element, data-program="edge-weighted-graph
// 1.0.0", or "the program stopped: ..." when it could not run. Nothing is
// shown; the browser tests read it.
import { programModule } from '../model/program-module.js';
import { startProgram } from '../model/wasi-host.js';

async function checkProgram() {
  const root = document.documentElement;
  try {
    const decoder = new TextDecoder();
    let printed = '';
    const run = await startProgram(await programModule(), {
      stdout: (bytes) => { printed += decoder.decode(bytes, { stream: true }); },
      stopped: (message) => { printed = message; },
    }, ['edge-weighted-graph', '--version']);
    root.dataset.program = run.state === 'ended' ? printed.trim() : printed;
  } catch (e) {
    root.dataset.program = `the program stopped: ${e.message}`;
  }
}

checkProgram();
