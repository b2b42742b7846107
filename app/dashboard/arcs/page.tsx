import { ArcsPage } from "@/web/planning";

export default function Page() {
  return <ArcsPage />;
}
