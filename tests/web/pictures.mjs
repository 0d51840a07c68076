// Pictures as the tests compare them: the canvas as the browser shows it,
// and halvenor-snapshot's frame at the same size.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import pngjs from 'pngjs';

const kSnapshot = process.env.HALVENOR_SNAPSHOT;

function Decode(png) {
  const {width, height, data} = pngjs.PNG.sync.read(png);
  return {width, height, data};
}

// halvenor-snapshot's frame at width x height pixels.
export function SnapshotFrame(width, height) {
  if (!kSnapshot) throw new Error('HALVENOR_SNAPSHOT names no halvenor-snapshot');
  const dir = mkdtempSync(join(tmpdir(), 'halvenor-web-snapshot-'));
  try {
    const path = join(dir, 'frame.png');
    execFileSync(kSnapshot, [path, `${width}x${height}`], {timeout: 10000});
    return Decode(readFileSync(path));
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}

// A PNG of the canvas as it shows on screen, in device pixels.
export async function CanvasScreenshot(page) {
  const clip = await page.evaluate(() => {
    const r = document.getElementById('halvenor-canvas').getBoundingClientRect();
    return {x: r.left, y: r.top, width: r.width, height: r.height};
  });
  return Buffer.from(await page.screenshot({clip, type: 'png'}));
}

// The canvas as it shows, decoded.
export async function Capture(page) {
  return Decode(await CanvasScreenshot(page));
}

const Channel = (image, x, y, c) => image.data[(y * image.width + x) * 4 + c];

function Close(a, ax, ay, b, bx, by, tolerance) {
  for (let c = 0; c < 3; ++c) if (Math.abs(Channel(a, ax, ay, c) - Channel(b, bx, by, c)) > tolerance) return false;
  return true;
}

// How shown differs from expected: differing, the pixels off by more than
// tolerance on some channel (-1 when the sizes differ); offEdge, those of
// them whose colour no pixel next to them (8-neighbourhood) has in expected
// either, i.e. not an edge drawn a pixel over; and the first few, to say.
export function Compare(shown, expected, tolerance = 0) {
  if (shown.width !== expected.width || shown.height !== expected.height)
    return {
      differing: -1,
      offEdge: -1,
      where: [`${shown.width}x${shown.height}, not ${expected.width}x${expected.height}`],
    };
  let differing = 0;
  let offEdge = 0;
  const where = [];
  for (let y = 0; y < shown.height; ++y)
    for (let x = 0; x < shown.width; ++x) {
      if (Close(shown, x, y, expected, x, y, tolerance)) continue;
      ++differing;
      let nearby = false;
      for (let dy = -1; dy <= 1 && !nearby; ++dy)
        for (let dx = -1; dx <= 1 && !nearby; ++dx) {
          const nx = x + dx,
            ny = y + dy;
          nearby =
            nx >= 0 &&
            ny >= 0 &&
            nx < shown.width &&
            ny < shown.height &&
            Close(shown, x, y, expected, nx, ny, tolerance);
        }
      offEdge += !nearby;
      if (where.length < 8) {
        const rgb = (image) => [0, 1, 2].map((c) => Channel(image, x, y, c)).join(',');
        where.push(`(${x},${y}) ${rgb(shown)} for ${rgb(expected)}`);
      }
    }
  return {differing, offEdge, where};
}

// A picture of one colour all over, to compare the probe's with.
export function Filled(width, height, [r, g, b]) {
  const data = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) data.set([r, g, b, 255], i * 4);
  return {width, height, data};
}
