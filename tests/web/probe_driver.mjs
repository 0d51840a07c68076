// toolkit_probe.html as a process, for the toolkit's contract suite
// (tests/support/web_probe_session.cpp): it opens the probe page in a
// browser of its own and passes the page's console lines on as the probe's
// own, console.log to standard output and console.error to standard error.
// It takes commands, one a line, on the Unix socket it listens on at the
// path its second argument names,
// and answers those that ask something by writing a file (written whole,
// then renamed, so that it is there complete or not at all):
//   resize W H | minimise | restore | close | escape SHIFT CONTROL | other
//   capture PATH (a PNG of the canvas) | size PATH ("W H", device px) | shown PATH ("1" or "0")
// SIGINT and SIGTERM are close requests, as for a program. It ends with the
// status the page says it ended with.
//   node probe_driver.mjs chromium|firefox SOCKET
import {renameSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:net';
import {createInterface} from 'node:readline';
import {Counts, EndedText, FileUrl, HidePage, OpenPage, StyleCanvas, WebPath} from './page.mjs';
import {LaunchBrowser} from './browsers.mjs';
import {CanvasScreenshot} from './pictures.mjs';

const [browserName, socketPath] = process.argv.slice(2);
const session = await LaunchBrowser(browserName, {ownSignals: true});
const {page} = await OpenPage(session, 'about:blank');
page.on('console', (message) => {
  const text = message.text();
  if (message.type() === 'log') process.stdout.write(text + '\n');
  else if (message.type() === 'error') process.stderr.write(text + '\n');
});
await page.goto(FileUrl(WebPath('tests/toolkit_probe.html')));

const Answer = (path, data) => {
  writeFileSync(`${path}.part`, data);
  renameSync(`${path}.part`, path);
};

let show = null;
const commands = {
  resize: (width, height) => StyleCanvas(page, Number(width), Number(height)),
  minimise: async () => (show = await HidePage(session, page)),
  restore: async () => (await show?.(), (show = null)),
  close: () => page.click('#halvenor-close'),
  escape: async (shift, control) => {
    const held = [...(shift === '1' ? ['Shift'] : []), ...(control === '1' ? ['Control'] : [])];
    for (const key of held) await page.keyboard.down(key);
    await page.keyboard.press('Escape');
    for (const key of held.reverse()) await page.keyboard.up(key);
  },
  other: async () => {
    for (const key of ['Enter', ' ', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'a', 'Z', '1', 'F1'])
      await page.keyboard.press(key);
    await page.keyboard.down('Control');
    await page.keyboard.press('q');
    await page.keyboard.up('Control');
    await page.mouse.click(200, 200);
    await page.mouse.click(200, 200, {button: 'right'});
  },
  capture: async (path) => Answer(path, await CanvasScreenshot(page)),
  // What the layout gives the canvas, whether or not the program knows yet.
  size: async (path) => {
    const size = await page.evaluate(() => {
      const r = document.getElementById('halvenor-canvas').getBoundingClientRect();
      return [Math.round(r.width * devicePixelRatio), Math.round(r.height * devicePixelRatio)];
    });
    Answer(path, size.join(' '));
  },
  // What the page itself has asked for so far: the driver's own process
  // works for the browser too, so its processor time says nothing of the page.
  work: async (path) => {
    const {draws, clears, frames, timers} = await Counts(page);
    Answer(path, String(draws + clears + frames + timers));
  },
  shown: async (path) =>
    Answer(path, (await page.evaluate(() => !!document.getElementById('halvenor-window'))) ? '1' : '0'),
};

// One command at a time, in order.
let queue = Promise.resolve();
const Do = (line) => {
  const [name, ...args] = line.trim().split(/\s+/);
  if (!commands[name]) return;
  queue = queue.then(() => commands[name](...args)).catch((error) => process.stderr.write(`driver: ${error}\n`));
};
const commandServer = createServer((connection) => createInterface({input: connection}).on('line', Do));
commandServer.listen(socketPath);
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => Do('close'));

// Ends once the page has; the status is the page's.
await page.waitForSelector('#halvenor-ended', {timeout: 0});
const status = Number(/status (\d+)/.exec(await EndedText(page))?.[1] ?? 1);
await queue;
commandServer.close();
await session.close();
process.exit(status);
