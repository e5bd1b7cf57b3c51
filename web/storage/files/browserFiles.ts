// Outside the shell: a detached file input to open, a download link to save.

/** Resolves with the chosen file, or null when the picker reports that it was closed without one. */
export function pickBrowserFile(accept: string): Promise<File | null> {
  return new Promise((resolve) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = accept;
    input.addEventListener('change', () => resolve(input.files?.[0] ?? null), { once: true });
    // Not every platform reports a closed picker; where none does, the promise never settles.
    input.addEventListener('cancel', () => resolve(null), { once: true });
    input.click();
  });
}

export const DOWNLOAD_CLEANUP_MS = 100;

export function browserDownload(fileName: string, blob: Blob): void {
  const url = URL.createObjectURL(blob);
  const anchor = document.createElement('a');
  anchor.href = url;
  anchor.download = fileName;
  document.body.appendChild(anchor);
  anchor.click();
  setTimeout(() => {
    anchor.remove();
    URL.revokeObjectURL(url);
  }, DOWNLOAD_CLEANUP_MS);
}
