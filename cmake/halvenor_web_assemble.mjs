// Makes a web page from emcc's output: the shell with, where it says
// {{{ SCRIPT }}}, the WebAssembly in hexadecimal in an inert script element
// (the program's script decodes it at once: nothing is fetched) and the
// program's script inline. Hexadecimal keeps each byte on a character
// boundary, which gzip finds far better than base64's 6 bits: 1.1 KiB less
// to transfer for 11 KB of WebAssembly. Prints the Content-Security-Policy the page needs,
// with the hashes of its inline script and style, and writes it beside the
// page.
//   node halvenor_web_assemble.mjs SHELL SCRIPT WASM PAGE POLICY
import {createHash} from 'node:crypto';
import {readFileSync, writeFileSync} from 'node:fs';
import {basename} from 'node:path';

const [shellPath, scriptPath, wasmPath, pagePath, policyPath] = process.argv.slice(2);
// The shell as written, with no whitespace between its tags nor in its
// style but what separates words (a descendant selector, a shorthand's
// values): the page's markup is its own, with no text between tags and no
// spaces in its style's strings, so nothing else changes. (The hashes below are of
// what the page then holds.)
const Minify = (html) =>
  html.replace(/>\s+</g, '><').replace(/<style>([\s\S]*?)<\/style>/g, (_, css) => {
    const style = css
      .replace(/\s+/g, ' ')
      .replace(/ ?([{};,>]) ?/g, '$1')
      .replace(/: /g, ':')
      .replace(/;}/g, '}')
      .trim();
    return `<style>${style}</style>`;
  });
const shell = Minify(readFileSync(shellPath, 'utf8'));
const script = readFileSync(scriptPath, 'utf8');
const wasm = readFileSync(wasmPath).toString('hex');
if (!shell.includes('{{{ SCRIPT }}}')) throw new Error(`${shellPath} has no {{{ SCRIPT }}}`);
if (script.includes('</script')) throw new Error(`${scriptPath} would end its script element early`);

const page = shell.replace(
  '{{{ SCRIPT }}}',
  () => `<script type=application/octet-stream id=halvenor-wasm>${wasm}</script><script>${script}</script>`,
);
writeFileSync(pagePath, page);

// The browser hashes an inline element's text exactly as it stands.
const Hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const Inline = (tag) =>
  [...page.matchAll(new RegExp(`<${tag}>([\\s\\S]*?)</${tag}>`, 'g'))].map((match) => Hash(match[1]));
const policy = [
  "default-src 'none'",
  `script-src ${Inline('script').join(' ')} 'wasm-unsafe-eval'`,
  `style-src ${Inline('style').join(' ')}`,
  'img-src data:',
].join('; ');
writeFileSync(policyPath, policy + '\n');
console.log(`${basename(pagePath)} needs, served with a Content-Security-Policy: ${policy}`);
