// Load to first frame of the web build's halvenor.html against
// bench/reference_webgl (the same frame straight on WebGL), both served by
// the same small server on 127.0.0.1 and never cached, in interleaved
// rounds in the same browser; then what each page transfers, gzipped.
// Both pages are marked from outside the same way: a script injected before
// the page's own notes the first WebGL draw call, and the animation frame
// after it, from the start of navigation. The ratio is the first draw's: the
// frame moves in steps of a display frame and is shown beside it.
//   node bench/web_startup.mjs [ROUNDS [BROWSER...]]   (20 rounds, both browsers)
import {readFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';
import {LaunchBrowser, kBrowsers} from '../tests/web/browsers.mjs';
import {Counts, OpenPage, Serve, WaitUntil, WebPath} from '../tests/web/page.mjs';

const rounds = Number(process.argv[2] || 20);
const browsers = process.argv.length > 3 ? process.argv.slice(3) : kBrowsers;
const referenceDir = join(dirname(fileURLToPath(import.meta.url)), 'reference_webgl');

const Median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

async function FirstFrame(session, url) {
  const {page} = await OpenPage(session, url);
  const counts = await WaitUntil(async () => {
    const now = await Counts(page);
    return now.firstFrame !== null && now;
  });
  await page.close();
  if (!counts) throw new Error(`${url}: no frame in 10 s`);
  return {draw: counts.firstDraw, frame: counts.firstFrame};
}

const Row = (name, values) =>
  `  ${name.padEnd(10)} ${[Median(values), Math.min(...values), Math.max(...values)]
    .map((ms) => ms.toFixed(1).padStart(8))
    .join(' ')}`;

// The WebAssembly inside a page: its longest run of hexadecimal or base64
// that decodes to a module.
function WasmBytes(path) {
  const text = readFileSync(path, 'latin1');
  const runs = [
    ...(text.match(/[0-9a-f]{64,}/g) || []).map((run) => Buffer.from(run, 'hex')),
    ...(text.match(/[A-Za-z0-9+/]{64,}={0,2}/g) || []).map((run) => Buffer.from(run, 'base64')),
  ];
  const modules = runs.filter((bytes) => bytes.length > 4 && bytes.readUInt32BE(0) === 0x0061736d);
  return modules.length ? Math.max(...modules.map((bytes) => bytes.length)) : 0;
}

const site = await Serve(WebPath('site'));
const reference = await Serve(referenceDir);
const pages = [
  {name: 'halvenor', url: site.url('halvenor.html'), times: []},
  {name: 'reference', url: reference.url('index.html'), times: []},
];
try {
  for (const name of browsers) {
    const session = await LaunchBrowser(name);
    try {
      // A round of each first, unmeasured: the browser's own first start.
      for (const page of pages) await FirstFrame(session, page.url);
      for (const page of pages) page.times = [];
      const ratios = {draw: [], frame: []};
      for (let round = 0; round < rounds; ++round) {
        const order = round % 2 ? [...pages].reverse() : pages;
        for (const page of order) page.times.push(await FirstFrame(session, page.url));
        for (const mark of ['draw', 'frame'])
          ratios[mark].push(pages[0].times[round][mark] / pages[1].times[round][mark]);
      }
      console.log(
        `load to first WebGL draw in ${name} ${await session.browser.version()}, ${rounds} interleaved rounds (ms)`,
      );
      console.log(`  ${'page'.padEnd(10)} ${'median'.padStart(8)} ${'min'.padStart(8)} ${'max'.padStart(8)}`);
      for (const page of pages)
        console.log(
          Row(
            page.name,
            page.times.map((time) => time.draw),
          ),
        );
      console.log(`  median per-round ratio: ${Median(ratios.draw).toFixed(3)} x (at most 1.15 x; goal 1.10 x)`);
      console.log(`  the animation frame after it (ms):`);
      for (const page of pages)
        console.log(
          Row(
            page.name,
            page.times.map((time) => time.frame),
          ),
        );
      console.log(`  median per-round ratio: ${Median(ratios.frame).toFixed(3)} x`);
      console.log();
    } finally {
      await session.close();
    }
  }
} finally {
  await site.close();
  await reference.close();
}

const Gzipped = (paths) => paths.reduce((sum, path) => sum + gzipSync(readFileSync(path), {level: 9}).length, 0);
const KiB = (bytes) => (bytes / 1024).toFixed(1).padStart(7);
const sitePage = WebPath('site/halvenor.html');
console.log('transfer size, gzipped (KiB; goal: under 12 KiB)');
console.log(
  `  ${'site/halvenor.html'.padEnd(23)} ${KiB(Gzipped([sitePage]))}   (one file, WebAssembly inlined: ${WasmBytes(sitePage)} bytes)`,
);
console.log(`  ${'reference_webgl'.padEnd(23)} ${KiB(Gzipped([join(referenceDir, 'index.html')]))}`);
