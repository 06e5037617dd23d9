#!/usr/bin/env node
// Times the viewer page (viewer/index.html, opened from disk) in Debian's
// headless Chromium against a plain drawing of the same graphs (plain.js:
// the viewer's own layout, bare SVG lines and circles, or a canvas), and
// its console against the native program. Every page is opened afresh in
// every round, the pages of a graph one after another, which goes first
// alternating from round to round, so that the machine's drift touches
// them alike. The report gives one line per figure: its value, its target
// and PASS or FAIL (info where there is no target), with the page/plain
// ratios (median and least over the rounds) and the times beside them. The
// exit status is 1 when a figure fails. Progress goes to stderr.
//   node bench/viewer/run.mjs [--quick] [--only PATTERN]... [--rounds N]   (3 rounds by default)
// --quick: 2 rounds, two graph sizes, 20 triples typed at each end of the
// session (10 at the end of the memory view's), no 5 MB line; --only: the figures whose names match PATTERN (a
// regular expression, any case). It installs the npm packages of
// tests/viewer and viewer when they are missing (npm ci), builds the
// native program in build-bench, and bundles plain.js into a temporary
// folder. CHROMIUM picks the browser, VIEWER_PAGE another build of the page.
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { cpus, loadavg, tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { prerequisites, launch, VIEWER } from '../../tests/viewer/browser.mjs';
import { SIZES, VIEWPORT, sizeName, bigQuery, measureDrawing, firstFrameOnly, STEPS, LOAD_FIGURES } from './drawing.mjs';
import { consoleGroups, consoleInputs, typedFigures, memoryTypedFigures, LONG_LINES } from './console.mjs';
import { median, percentile } from './page.mjs';

const HERE = dirname(fileURLToPath(import.meta.url));
const ROOT = join(HERE, '..', '..');
const BUILD = join(ROOT, 'build-bench');
const say = (text) => process.stderr.write(`${text}\n`);

function options(argv) {
  const o = { quick: false, only: [], rounds: null };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--quick') o.quick = true;
    else if (argv[i] === '--only' && i + 1 < argv.length) o.only.push(new RegExp(argv[++i], 'i'));
    else if (argv[i] === '--rounds' && Number(argv[i + 1]) >= 1) o.rounds = Number(argv[++i]);
    else {
      say('usage: node bench/viewer/run.mjs [--quick] [--only PATTERN]... [--rounds N]');
      process.exit(2);
    }
  }
  o.rounds ??= o.quick ? 2 : 3;
  return o;
}

function run(command, args, what) {
  const r = spawnSync(command, args, { stdio: ['ignore', 'ignore', 'inherit'] });
  if (r.status !== 0) {
    say(`${what} failed (${r.error?.message || `exit status ${r.status}`})`);
    process.exit(1);
  }
}

// The project's own npm installs, from their lockfiles, when missing.
function installModules() {
  for (const [dir, needs] of [['tests/viewer', ['playwright-core']], ['viewer', ['d3-force', 'd3-zoom', 'd3-drag', 'esbuild']]]) {
    if (needs.every((name) => existsSync(join(ROOT, dir, 'node_modules', name)))) continue;
    say(`installing ${dir}'s npm packages (npm ci)`);
    run('npm', ['ci', '--prefix', join(ROOT, dir), '--no-audit', '--no-fund'], `npm ci --prefix ${dir}`);
  }
}

// The native program, built from the current sources.
function buildProgram() {
  say('building the native program in build-bench');
  run('cmake', ['-S', ROOT, '-B', BUILD, '-DBUILD_TESTING=OFF'], 'configuring build-bench');
  run('cmake', ['--build', BUILD, '--target', 'edge-weighted-graph'], 'building build-bench');
  return join(BUILD, 'edge-weighted-graph');
}

// plain.html and plain.js bundled (with the viewer's layout and d3's modules) into dir.
async function bundlePlain(dir) {
  const { build } = createRequire(join(ROOT, 'viewer', 'package.json'))('esbuild');
  await build({
    entryPoints: [join(HERE, 'plain.js')], outfile: join(dir, 'plain.js'),
    bundle: true, format: 'iife', target: 'es2020', loader: { '.css': 'text' },
    nodePaths: [join(ROOT, 'viewer', 'node_modules')], logLevel: 'warning',
  });
  copyFileSync(join(HERE, 'plain.html'), join(dir, 'plain.html'));
  return pathToFileURL(join(dir, 'plain.html')).href;
}

// ---- the figures and their targets ---------------------------------------

const FIRST_FRAME_MS = { 500: 500, 2000: 600, 10000: 1500 };
// Loads a round makes of page and svg beyond the full one, for a first
// frame with a ratio target: a first frame is over in a second, and on a
// shared machine one sample a round is at the mercy of its neighbours.
const MORE_FIRST_FRAMES = 2;

// Each figure: name, unit, higher (more is better), and its targets: max or
// min (the page's median), ratio [op, x] (the median of the rounds' ratios
// page/against; against is 'svg' unless said).
function figures(sizes, typed, memoryTyped) {
  const out = [];
  for (const s of sizes) {
    const name = (what) => `${sizeName(s)} ${what}`;
    const big = s.n === 10000, mid = s.n === 2000;
    out.push(
      { name: name('first frame'), unit: 'ms', max: FIRST_FRAME_MS[s.n], ratio: (mid || big) && ['<=', 1.25] },
      { name: name('settled'), unit: 'ms' },
      { name: name('hover painted'), unit: 'ms', max: 50, ratio: big && ['<=', 1.0] },
      ...['step by 1', 'step by 100', 'step last to first', 'step first to last'].map((what) => ({ name: name(what), unit: 'ms', max: 100 })),
      { name: name('drag moves/s'), unit: '/s', higher: true, ratio: big && ['>=', 2.5] },
      { name: name('frames while dragging'), unit: 'ms', max: s.n === 500 && 50, extra: 'p95' },
      { name: name('frames while zooming'), unit: 'ms', max: s.n === 500 && 50, extra: 'p95' },
      { name: name('longest task, pointer moving'), unit: 'ms', max: 100 },
      { name: name('longest task, dragging'), unit: 'ms' },
      { name: name('drop painted'), unit: 'ms' },
      { name: name('JS heap'), unit: 'MB', ratio: big && ['<=', 2] },
      { name: name('DOM nodes'), unit: '' },
      { name: name('SVG export'), unit: 'ms', ratio: big && ['<=', 1.5] },
      { name: name('PNG export'), unit: 'ms', max: mid && 1500 },
    );
  }
  const t = typedFigures(typed);
  out.push(
    { name: 'console first prompt', unit: 'ms', max: 1000 },
    { name: t.first, unit: 'ms', max: 35, extra: 'max' },
    { name: t.firstP95, unit: 'ms', max: 60 },
    { name: t.last, unit: 'ms', max: 35, extra: 'max' },
    { name: t.lastP95, unit: 'ms', max: 60 },
    { name: t.ratio, unit: 'x', max: 1.25 },
    { name: 'console paste 300/1000 to DONE', unit: 'ms', ratio: ['<=', 10], against: 'native' },
    ...LONG_LINES.flatMap(([what]) => [
      { name: `console long line ${what}: shown`, unit: 'ms', max: 1000 },
      { name: `console long line ${what}: longest task`, unit: 'ms', max: 200 },
    ]),
    { name: 'console paste 10,000 lines on 3 vertices to DONE', unit: 'ms', ratio: ['<=', 5], against: 'node' },
    { name: 'console paste 10,000 lines: longest task', unit: 'ms', max: 200 },
    { name: 'console a record of 3,000,000 vertices: printed', unit: 'ms' },
    { name: 'console a record of 3,000,000 vertices: longest task', unit: 'ms', max: 200 },
    { name: 'console Continue 3000/5000: run started', unit: 'ms', max: 3000 },
    { name: 'console Continue 3000/5000: longest task', unit: 'ms' },
    { name: 'console Continue 3000/5000: JS heap and arrays', unit: 'MB', max: 500 },
    { name: 'link box: 4 MB output pasted, drawn', unit: 'ms', max: 2000 },
    { name: 'memory view 100/300: link painted', unit: 'ms', max: 1500 },
    { name: 'memory view 100/300: a step', unit: 'ms', max: 300 },
    // (the typed 300/1000's targets, and a frame more: the panel is filled on the frame after the drawing's)
    { name: memoryTypedFigures(memoryTyped).median, unit: 'ms', max: 50, extra: 'max' },
    { name: memoryTypedFigures(memoryTyped).p95, unit: 'ms', max: 100 },
  );
  return out;
}

// results[name][who][round]: the values taken (a list: some come more than once a round).
const results = {};
function note(name, who, round, value) {
  const byRound = ((results[name] ||= {})[who] ||= []);
  (byRound[round] ||= []).push(value);
}
// The value of each round (the median of what it took), and of each round's ratio.
const perRound = (name, who) => (results[name]?.[who] || []).map((xs) => (xs ? median(xs) : undefined));
function ratios(name, against) {
  const a = perRound(name, 'page'), b = perRound(name, against);
  return a.map((x, r) => x / b[r]).filter((x) => Number.isFinite(x));
}

// The typed session's figures, from the times each round took.
function typedResults(typed, rounds) {
  const t = typedFigures(typed);
  for (let r = 0; r < rounds; r++) {
    const first = results['typed|first']?.page?.[r]?.flat(), last = results['typed|last']?.page?.[r]?.flat();
    if (!first || !last) continue;
    note(t.first, 'page', r, median(first));
    note(`${t.first}|max`, 'page', r, Math.max(...first));
    note(t.firstP95, 'page', r, percentile(first, 0.95));
    note(t.last, 'page', r, median(last));
    note(`${t.last}|max`, 'page', r, Math.max(...last));
    note(t.lastP95, 'page', r, percentile(last, 0.95));
    note(t.ratio, 'page', r, median(last) / median(first));
  }
}

// The figures of the session typed with the memory view shown.
function memoryTypedResults(typed, rounds) {
  const t = memoryTypedFigures(typed);
  for (let r = 0; r < rounds; r++) {
    const last = results['memory typed|last']?.page?.[r]?.flat();
    if (!last) continue;
    note(t.median, 'page', r, median(last));
    note(`${t.median}|max`, 'page', r, Math.max(...last));
    note(t.p95, 'page', r, percentile(last, 0.95));
  }
}

// x in unit; bare: without the unit's name (but for x).
function format(x, unit, bare = false) {
  if (x === Infinity) return 'never';
  if (!Number.isFinite(x)) return '-';
  if (unit === 'x') return `${x.toFixed(2)}x`;
  const digits = unit === 'MB' || (x !== 0 && Math.abs(x) < 10) ? 1 : 0;
  const text = x.toLocaleString('en-US', { minimumFractionDigits: digits, maximumFractionDigits: digits });
  return bare || !unit ? text : `${text}${unit === '/s' ? '' : ' '}${unit}`;
}
const least = (xs) => (xs.length ? Math.min(...xs) : NaN);

// The report's lines for a figure: one per target (one line with no verdict without any).
function lines(f) {
  const page = perRound(f.name, 'page').filter((x) => x !== undefined);
  if (!page.length) return [];
  const against = f.against || 'svg';
  const others = ['svg', 'canvas', 'native', 'node'].filter((who) => perRound(f.name, who).some((x) => x !== undefined));
  const stats = (who) => {
    const xs = perRound(f.name, who).filter((x) => x !== undefined);
    return `${who} ${format(median(xs), f.unit)} (min ${format(least(xs), f.unit, true)})`;
  };
  const beside = [stats('page'), ...others.map(stats)];
  if (f.extra) beside.push(`${f.extra} ${format(median(perRound(`${f.name}|${f.extra}`, 'page').filter((x) => x !== undefined)), f.unit)}`);
  const rs = others.includes(against) ? ratios(f.name, against) : [];
  if (rs.length) beside.push(`page/${against} ${format(median(rs), 'x')} (min ${format(least(rs), 'x')})`);
  const out = [];
  const line = (verdict, name, value, target) => out.push(`${verdict.padEnd(4)}  ${name.padEnd(62)} ${value.padStart(10)}  ${target.padEnd(22)} ${beside.join('; ')}`);
  const value = median(page);
  if (f.max || f.min) {
    const ok = f.max ? value <= f.max : value >= f.min;
    line(ok ? 'PASS' : 'FAIL', f.name, format(value, f.unit), `target ${f.max ? '<=' : '>='} ${format(f.max || f.min, f.unit)}`);
  }
  if (f.ratio) {
    const [op, x] = f.ratio, r = median(rs);
    const ok = op === '<=' ? r <= x : r >= x;
    line(Number.isFinite(r) && ok ? 'PASS' : 'FAIL', `${f.name}, page/${against}`, format(r, 'x'), `target ${op} ${x}x ${against}`);
  }
  if (!f.max && !f.min && !f.ratio) line('info', f.name, format(value, f.unit), 'no target');
  return out;
}

// ---- the run -----------------------------------------------------------

const o = options(process.argv.slice(2));
installModules();
const program = buildProgram();
const env = await prerequisites();
if (env.skip) { say(env.skip); process.exit(1); }

const sizes = o.quick ? SIZES.slice(0, 2) : SIZES;
const plan = { viewerUrl: null, program, wasm: join(ROOT, 'viewer', 'program', 'edge-weighted-graph.wasm'), typed: o.quick ? 20 : 100,
               memoryTyped: o.quick ? 10 : 50 };   // (the page's address comes below)
const wanted = (name) => !o.only.length || o.only.some((re) => re.test(name));
const sizeWanted = (s) => [...LOAD_FIGURES, ...STEPS.flatMap((step) => step.figures)].some((f) => wanted(`${sizeName(s)} ${f}`));
const groups = consoleGroups(plan).filter((g) => g.figures.some(wanted) && !(o.quick && g.long));
const promptWanted = wanted('console first prompt');
const inputs = groups.length || promptWanted ? consoleInputs(program) : null;
// (every group takes the first prompt; the memory view's is the quickest)
if (promptWanted && !groups.length) groups.push(consoleGroups(plan).at(-1));

// The page as it is now, copied: a run measures one page, even while it is being built anew.
const work = mkdtempSync(join(tmpdir(), 'ewg-bench-viewer-'));
copyFileSync(VIEWER, join(work, 'index.html'));
const viewerUrl = (query) => pathToFileURL(join(work, 'index.html')).href + query;
const pageHash = createHash('sha256').update(readFileSync(join(work, 'index.html'))).digest('hex').slice(0, 12);
const git = (...args) => spawnSync('git', ['-C', ROOT, ...args], { encoding: 'utf8' });
const pageState = !VIEWER.startsWith(`${ROOT}/`) ? `sha256 ${pageHash}`
  : `sha256 ${pageHash}, at ${git('rev-parse', '--short', 'HEAD').stdout.trim()}` +
    (git('diff', '--quiet', 'HEAD', '--', VIEWER).status === 0 ? '' : ' with changes not committed');

plan.viewerUrl = viewerUrl('');

const started = Date.now(), loadAtStart = loadavg();
const browser = await launch(env.chromium, env.executablePath);
try {
  const plainUrl = await bundlePlain(work);
  const drawn = sizes.filter(sizeWanted);
  // The viewer's drawing size for each graph, which the plain drawing takes
  // (a first load of each, not counted, which also warms the browser up).
  const boxes = new Map();
  for (const s of drawn) {
    say(`the viewer's drawing size for ${sizeName(s)}`);
    const context = await browser.newContext({ viewport: VIEWPORT });
    const page = await context.newPage();
    await page.goto(viewerUrl(bigQuery(s)), { timeout: 120000 });
    await page.waitForFunction((m) => document.querySelectorAll('[data-edge]').length === m, s.m, { polling: 200, timeout: 120000 });
    boxes.set(s, await page.evaluate(() => { const d = document.getElementById('drawing'); return `${d.clientWidth},${d.clientHeight}`; }));
    await context.close();
  }
  const url = (who, s) => (who === 'page' ? viewerUrl(bigQuery(s)) : `${plainUrl}${bigQuery(s)}#${who},${boxes.get(s)}`);

  for (let r = 0; r < o.rounds; r++) {
    for (const s of drawn) {
      for (const who of r % 2 ? [...s.pages].reverse() : s.pages) {
        const t0 = Date.now();
        const values = await measureDrawing(browser, who, s, url(who, s), (f) => wanted(`${sizeName(s)} ${f}`));
        for (const [k, x] of Object.entries(values)) note(`${sizeName(s)} ${k}`, who, r, x);
        say(`round ${r + 1}/${o.rounds}: ${sizeName(s)} ${who}: first frame ${values['first frame'].toFixed(0)} ms, ` +
            `settled ${values.settled.toFixed(0)} ms (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
      }
      // A first frame held to the plain page's is taken in more loads, the pages in turn.
      if (s.n >= 2000 && wanted(`${sizeName(s)} first frame`)) {
        const t0 = Date.now();
        for (let j = 0; j < MORE_FIRST_FRAMES; j++) {
          for (const who of (r + j) % 2 ? ['svg', 'page'] : ['page', 'svg']) {
            note(`${sizeName(s)} first frame`, who, r, await firstFrameOnly(browser, who, s, url(who, s)));
          }
        }
        say(`round ${r + 1}/${o.rounds}: ${sizeName(s)}: ${MORE_FIRST_FRAMES} more first frames of page and svg (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
      }
    }
    for (const g of groups) {
      const t0 = Date.now();
      const values = await g.run(browser, inputs, r);
      for (const [k, x] of Object.entries(values)) {
        if (k === 'firstPrompt') note('console first prompt', 'page', r, x);
        else if (/\|(native|node)$/.test(k)) note(k.replace(/\|(native|node)$/, ''), k.split('|').pop(), r, x);
        else note(k, 'page', r, x);
      }
      say(`round ${r + 1}/${o.rounds}: ${g.figures[0]}... (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
    }
  }
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
typedResults(plan.typed, o.rounds);
memoryTypedResults(plan.memoryTyped, o.rounds);

const version = spawnSync(env.executablePath, ['--version'], { encoding: 'utf8' }).stdout?.trim();
console.log(`viewer: ${VIEWER.replace(`${ROOT}/`, '')} (${pageState}) against plain.js (svg, canvas); ${version}; ` +
            `${o.rounds} interleaved round${o.rounds === 1 ? '' : 's'}, medians (min over the rounds in parentheses)`);
const load = (l) => l.map((x) => x.toFixed(2)).join(' ');
console.log(`machine: ${cpus().length} CPUs, load average ${load(loadAtStart)} at the start, ${load(loadavg())} at the end; ` +
            `${((Date.now() - started) / 60000).toFixed(1)} min`);
let failed = false;
for (const f of figures(sizes, plan.typed, plan.memoryTyped)) {
  if (!wanted(f.name)) continue;
  for (const l of lines(f)) {
    console.log(l);
    failed ||= l.startsWith('FAIL');
  }
}
process.exit(failed ? 1 : 0);
