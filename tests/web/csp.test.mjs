// halvenor.html served under a Content-Security-Policy: the policy the build
// prints and writes beside the page (site/halvenor.csp.txt) lets it run as
// it does with none; without 'wasm-unsafe-eval' the browser refuses to
// compile its WebAssembly, and the page says so in the "Error" dialog and
// ends with status 1, instead of staying blank.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {describe, it} from 'node:test';
import {Counts, EndedText, Layout, OpenPage, WaitUntil, WebPath} from './page.mjs';
import {ExpectQuietConsole, ExpectSnapshotPicture, SharedBrowser, kBrowser} from './suite.mjs';

// Serves site/halvenor.html alone, never cached, under policy; closed when
// test t ends.
async function ServeUnder(t, policy) {
  const page = readFileSync(WebPath('site/halvenor.html'));
  const server = createServer((request, response) => {
    if (new URL(request.url, 'http://x').pathname !== '/halvenor.html') return response.writeHead(404).end();
    response.writeHead(200, {
      'Content-Type': 'text/html',
      'Cache-Control': 'no-store',
      'Content-Security-Policy': policy,
    });
    response.end(page);
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  t.after(() => {
    const closed = new Promise((done) => server.close(done));
    server.closeAllConnections();
    return closed;
  });
  return `http://127.0.0.1:${server.address().port}/halvenor.html`;
}

const kPolicy = readFileSync(WebPath('site/halvenor.csp.txt'), 'utf8').trim();

describe(`halvenor.html in ${kBrowser} under a Content-Security-Policy`, () => {
  const browser = SharedBrowser();

  it("the build's policy: the frame and the snapshot's picture, nothing refused", async (t) => {
    assert.match(kPolicy, /script-src 'sha256-[A-Za-z0-9+/]+=*' 'wasm-unsafe-eval'/);
    const {page, console} = await OpenPage(browser.session, await ServeUnder(t, kPolicy));
    t.after(() => page.close());
    assert.ok(await WaitUntil(async () => (await Counts(page)).firstFrame !== null), 'no frame');
    const layout = await Layout(page);
    assert.deepEqual([layout.frame.x, layout.frame.y, layout.canvas.width], [100, 100, 250]);
    await ExpectSnapshotPicture(page, t, 250, 250);
    ExpectQuietConsole(console);
  });

  it('without \'wasm-unsafe-eval\': the "Error" dialog with the reason, status 1', async (t) => {
    const policy = kPolicy.replace(" 'wasm-unsafe-eval'", '');
    assert.notEqual(policy, kPolicy);
    const {page, console} = await OpenPage(browser.session, await ServeUnder(t, policy));
    t.after(() => page.close());
    assert.equal(await WaitUntil(() => EndedText(page)), 'Halvenor has ended (status 1).');
    const box = await page.evaluate(() => {
      const dialog = document.getElementById('halvenor-error');
      return (
        dialog && {
          modal: dialog.matches(':modal'),
          heading: dialog.querySelector('h2')?.textContent,
          text: dialog.querySelector('p')?.textContent,
          ok: !!dialog.querySelector('button#halvenor-error-ok'),
          name: document.getElementById(dialog.getAttribute('aria-labelledby'))?.textContent,
          said: !!document.getElementById('halvenor-ended')?.closest('[role=status]'),
        }
      );
    });
    assert.ok(box, 'no dialog#halvenor-error');
    t.diagnostic(box.text);
    assert.deepEqual([box.modal, box.heading, box.ok], [true, 'Error', true]);
    assert.equal(box.name, 'Error', 'the dialog is not named by its heading');
    assert.ok(box.said, 'the ended line is in no live region');
    assert.match(box.text, /^Halvenor: cannot start: .+ \(.+\)\.\n.*'wasm-unsafe-eval'/);
    // One line of the page's own on the console, with the same words; the
    // browser adds its own report of the refusal.
    const lines = console.filter((message) => message.text.startsWith('Halvenor:'));
    assert.equal(lines.length, 1, JSON.stringify(console));
    assert.equal(lines[0].type, 'error');
    assert.equal(lines[0].text, box.text.replace('\n', ' '));
    assert.equal(await page.evaluate(() => window.halvenorWatch.contexts.length), 0, 'a context was made');
  });
});
