// How much memory a backup archive of a project with much media needs: the
// page's streamed writer against the ZIP library's own generator. Run by
// hand through run.sh; nothing here is a test.
//
// The media are produced on demand (as downloads would be), the archive goes
// to a file, and the process's peak resident memory and array-buffer memory
// are sampled while it is written.
import { closeSync, openSync, rmSync, statSync, writeSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import JSZip from "jszip";
import { writeStoredZip, type ZipEntry } from "../../web/data-protection/zip-writer";

const MiB = 1024 * 1024;
const args = new Map(process.argv.slice(2).map((arg) => arg.replace(/^--/, "").split("=") as [string, string]));
const mode = args.get("mode") ?? "streamed";
const totalMiB = Number(args.get("media-mib") ?? 1024);
const fileMiB = Number(args.get("file-mib") ?? 8);
const count = Math.ceil(totalMiB / fileMiB);

function mediaBytes(index: number): Uint8Array {
  const bytes = new Uint8Array(fileMiB * MiB);
  for (let i = 0; i < bytes.length; i += 4096) bytes[i] = (index + i) & 0xff;
  return bytes;
}

let peakRss = 0;
let peakBuffers = 0;
const sample = () => {
  const usage = process.memoryUsage();
  peakRss = Math.max(peakRss, usage.rss);
  peakBuffers = Math.max(peakBuffers, usage.arrayBuffers);
};
const sampler = setInterval(sample, 20);
// With --expose-gc the garbage is collected at every entry, so the peak is
// what the writer keeps alive rather than what the collector had not yet
// got round to; without it, the peak also shows the collector's slack.
const collect = (globalThis as { gc?: () => void }).gc ?? (() => {});
let chunks = 0;

const out = path.join(tmpdir(), `backup-bench-${process.pid}.zip`);
const fd = openSync(out, "w");
const started = performance.now();
try {
  if (mode === "streamed") {
    function* entries(): Generator<ZipEntry> {
      yield { kind: "file", name: "project.json", bytes: new TextEncoder().encode("{}") };
      yield { kind: "directory", name: "media/" };
      for (let i = 0; i < count; i++) yield { kind: "lazy", name: `media/${i}.bin`, open: async () => new Blob([mediaBytes(i) as BlobPart]) };
    }
    await writeStoredZip(entries(), { sink: (chunk) => void writeSync(fd, chunk), onLazyEntry: () => (collect(), sample()) });
  } else {
    const zip = new JSZip();
    zip.file("project.json", "{}");
    zip.folder("media");
    for (let i = 0; i < count; i++) zip.file(`media/${i}.bin`, Promise.resolve(mediaBytes(i)));
    const stream = zip.generateInternalStream({ type: "uint8array", compression: "STORE", streamFiles: true });
    await new Promise<void>((resolve, reject) => {
      stream.on("data", (chunk: Uint8Array) => {
        writeSync(fd, chunk);
        if (++chunks % 512 === 0) collect();
      });
      stream.on("end", () => resolve());
      stream.on("error", reject);
      stream.resume();
    });
  }
} finally {
  closeSync(fd);
  clearInterval(sampler);
  sample();
}
const seconds = (performance.now() - started) / 1000;
const size = statSync(out).size;
rmSync(out);
console.log(
  JSON.stringify({
    mode,
    collected_per_entry: collect.name === "gc",
    media_mib: totalMiB,
    files: count,
    archive_mib: +(size / MiB).toFixed(1),
    seconds: +seconds.toFixed(1),
    peak_rss_mib: Math.round(peakRss / MiB),
    peak_array_buffers_mib: Math.round(peakBuffers / MiB),
  }),
);
