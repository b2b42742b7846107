/**
 * Hands bytes to the browser as a download named `name`, through a
 * temporary object address and a link click. The address is released a
 * second later: engines start the download only after the click's task.
 */
export function downloadBlob(blob: Blob, name: string): void {
  const address = URL.createObjectURL(blob);
  const link = document.createElement("a");
  link.href = address;
  link.download = name;
  link.rel = "noopener";
  link.style.display = "none";
  document.body.append(link);
  try {
    link.click();
  } finally {
    link.remove();
    setTimeout(() => URL.revokeObjectURL(address), 1000);
  }
}
