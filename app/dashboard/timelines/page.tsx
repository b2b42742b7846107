import { TimelinesPage } from "@/web/planning";

export default function Page() {
  return <TimelinesPage />;
}
