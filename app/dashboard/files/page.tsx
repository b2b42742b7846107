import { FilesPage } from "@/web/files";

export default function Page() {
  return <FilesPage />;
}
