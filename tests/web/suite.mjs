// What every web test file shares: the browser it runs in (from
// HALVENOR_WEB_BROWSER), one launch of it per file, and the checks on
// pictures and on the console.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {after, before} from 'node:test';
import {LaunchBrowser} from './browsers.mjs';
import {Capture, Compare, SnapshotFrame} from './pictures.mjs';
import {Problems, WaitUntil} from './page.mjs';

export const kBrowser = process.env.HALVENOR_WEB_BROWSER || 'chromium';

// The browser for a describe block's tests (call it inside the block),
// launched once before them and ended by process id after them.
export function SharedBrowser(options = {}) {
  const holder = {session: null};
  before(async () => (holder.session = await LaunchBrowser(kBrowser, options)));
  after(async () => holder.session?.close());
  return holder;
}

// Firefox draws on Mesa's llvmpipe, as halvenor-snapshot does: the same
// picture exactly, as in the other suites. Chromium's SwiftShader snaps
// vertices to its own fixed-point grid, so a pixel whose centre lies a hair
// from an edge may fall on the other side: there a differing pixel must
// show the colour of a neighbour in the snapshot's frame (an edge one pixel
// over), and the count is reported.
// (Exact, unless told otherwise, where the browser is Firefox.)
export async function ExpectSnapshotPicture(page, t, width, height, exact = kBrowser === 'firefox') {
  const expected = SnapshotFrame(width, height);
  // Waits for the picture to meet that bar, or 3 s.
  const good = (result) => (exact ? result.differing === 0 : result.differing !== -1 && result.offEdge === 0);
  let result;
  await WaitUntil(async () => {
    result = Compare(await Capture(page), expected);
    return good(result);
  }, 3000);
  t.diagnostic(`${width}x${height}: ${result.differing} pixels differ from halvenor-snapshot's`);
  if (exact) assert.equal(result.differing, 0, result.where.join('; '));
  else {
    assert.notEqual(result.differing, -1, result.where.join('; '));
    assert.equal(result.offEdge, 0, `pixels off more than an edge: ${result.where.join('; ')}`);
  }
  return result.differing;
}

export function ExpectQuietConsole(console) {
  assert.deepEqual(Problems(console), []);
}

// The ways out that every suite runs, read from the one table of them
// (tests/support/ending_cases.cpp): each Escape row, with the modifiers
// held as puppeteer names them, then each close request, with the signal
// it is sent by (0 for the close box).
export function WaysOut() {
  const table = readFileSync(new URL('../support/ending_cases.cpp', import.meta.url), 'utf8');
  const escapes = [...table.matchAll(/\{"([^"]+)", \{(true|false), (true|false)\}\}/g)].map(
    ([, name, shift, control]) => ({
      name,
      held: [...(shift === 'true' ? ['Shift'] : []), ...(control === 'true' ? ['Control'] : [])],
    }),
  );
  const closes = [...table.matchAll(/\{"([^"]+)", (0|SIG[A-Z]+)\}/g)].map(([, name, signal]) => ({name, signal}));
  assert.ok(escapes.length > 0 && closes.length > 0, 'no ways out in tests/support/ending_cases.cpp');
  return [...escapes, ...closes];
}
