// Bundles the page: src/view/main.js and what it imports (src/model, src/view,
// d3's modules), the program built to WebAssembly
// (program/edge-weighted-graph.wasm) and the style sheets go
// inline into page.html, giving the one self-contained index.html.
//   node build.mjs [output]      (default: index.html beside this file)
// The script and the style sheet are allowed by their hashes in the page's
// Content-Security-Policy, so no other inline code can run.
import { build } from 'esbuild';
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const out = process.argv[2] || join(here, 'index.html');
const read = (...path) => readFileSync(join(here, ...path), 'utf8');

// The program built to WebAssembly goes in as base64 text, the default
// export of 'embedded:edge-weighted-graph.wasm' (src/model/program-module.js).
// Plain base64 of the committed module, not gzip: the same bytes on every
// machine, whatever zlib node was built with.
const embedProgram = {
  name: 'embedded-program',
  setup(b) {
    b.onResolve({ filter: /^embedded:edge-weighted-graph\.wasm$/ }, (args) => ({ path: args.path, namespace: 'embedded' }));
    b.onLoad({ filter: /.*/, namespace: 'embedded' }, () => ({
      contents: `export default ${JSON.stringify(readFileSync(join(here, 'program', 'edge-weighted-graph.wasm')).toString('base64'))};`,
      loader: 'js',
    }));
  },
};

const result = await build({
  absWorkingDir: here,   // so the file names in the bundle's comments do not depend on where it runs
  entryPoints: ['src/view/main.js'],
  plugins: [embedProgram],
  bundle: true,
  format: 'iife',
  target: 'es2020',
  charset: 'utf8',
  legalComments: 'inline',
  loader: { '.css': 'text' },
  metafile: true,
  write: false,
  logLevel: 'warning',
});

// The license of every package that went into the bundle, at its top.
const packages = [...new Set(Object.keys(result.metafile.inputs)   // paths relative to here
  .map((p) => p.split('/'))
  .filter((p) => p[0] === 'node_modules')
  .map((p) => p[1]))].sort();
const notices = packages.map((name) => {
  const { version, license } = JSON.parse(read('node_modules', name, 'package.json'));
  return `${name} ${version} (${license}):\n${read('node_modules', name, 'LICENSE').trim()}`;
});
const banner = notices.length
  ? `/*! This page includes these packages, under these licenses:\n\n${notices.join('\n\n').replaceAll('*/', '* /')}\n*/\n`
  : '';

const script = banner + result.outputFiles[0].text;
const style = read('src', 'view', 'drawing.css') + read('src', 'view', 'console.css') + read('style.css');
for (const [name, text, end] of [['script', script, '</script'], ['style sheet', style, '</style']]) {
  if (text.toLowerCase().includes(end)) throw new Error(`the ${name} holds "${end}", which would end it early`);
}
const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

const fill = { SCRIPT_HASH: hash(script), STYLE_HASH: hash(style), STYLE: style, SCRIPT: script };
const page = read('page.html').replace(/\{\{(\w+)\}\}/g, (_, key) => fill[key]);
writeFileSync(out, page);
// The same notices beside the sources, for anyone reading them rather than the page.
if (!process.argv[2]) writeFileSync(join(here, 'third-party', 'LICENSES.txt'), `${banner.slice(4, -4).trim()}\n`);
