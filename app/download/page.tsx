import { defaultMetadata, DownloadPage } from "@/web/site";

export const metadata = defaultMetadata("/download");

export default function Page() {
  return <DownloadPage />;
}
